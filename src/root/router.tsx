import { createBrowserRouter } from 'react-router';
import RootLayout from '../../app/_layout';

// The root layout matches every path; its overlay slot picks the screen from the route table itself.
export const router = createBrowserRouter([{ path: '*', element: <RootLayout /> }]);
