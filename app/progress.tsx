import { Navigate } from 'react-router';
import { readLocal } from '../src/platform/localStore';
import { progressTarget } from '../src/nav/routeKinds';

/** Opens the remembered progress section, or the first one. */
export default function Progress() {
  return <Navigate to={progressTarget(readLocal('progress-section'))} replace />;
}
