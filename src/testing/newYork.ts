import { useZone } from './zone';

useZone('America/New_York');
