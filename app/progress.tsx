import { Navigate } from 'react-router';
import { readLocal } from '../src/platform/localStore';
import { PREF_KEYS } from '../src/platform/prefs';
import { progressTarget } from '../src/nav/routeKinds';

/** Opens the remembered progress section, or the first one. */
export default function Progress() {
  return <Navigate to={progressTarget(readLocal(PREF_KEYS.progressSection))} replace />;
}
