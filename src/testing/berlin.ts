import { useZone } from './zone';

useZone('Europe/Berlin');
