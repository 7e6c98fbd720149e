import './root/global.css';
import 'virtual:font-faces.css';
import { createRoot } from 'react-dom/client';
import { RouterProvider } from 'react-router';
import { router } from './root/router';

const root = document.getElementById('root');
if (root) createRoot(root).render(<RouterProvider router={router} />);
