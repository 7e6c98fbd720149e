import { Navigate } from 'react-router';

export default function Root() {
  return <Navigate to="/today" replace />;
}
