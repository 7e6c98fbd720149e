import { createBrowserRouter } from 'react-router';
import RootLayout from '../../app/_layout';
import { screenRoutes } from '../nav/routeTable';

export const router = createBrowserRouter([{ path: '/', element: <RootLayout />, children: screenRoutes }]);
