import { createBrowserRouter, Navigate } from 'react-router';
import RootLayout from '../../app/_layout';
import { TodayPlaceholder } from './TodayPlaceholder';

export const router = createBrowserRouter([
  {
    path: '/',
    element: <RootLayout />,
    children: [
      { index: true, element: <Navigate to="/today" replace /> },
      { path: 'today', element: <TodayPlaceholder /> },
      { path: '*', element: <Navigate to="/today" replace /> },
    ],
  },
]);
