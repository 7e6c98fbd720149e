import { createBrowserRouter } from 'react-router';
import RootLayout from '../../app/_layout';
import { installRouteHold } from '../nav/routeHold';

// Before the router listens to the window's history, so a step a framed page
// makes can be kept from it.
installRouteHold();

// The root layout matches every path; its overlay slot picks the screen from the route table itself.
export const router = createBrowserRouter([{ path: '*', element: <RootLayout /> }]);
