import '../../testing/berlin';
import { changeDaySuite } from './dstCases';

changeDaySuite('Europe/Berlin', { spring: [2025, 2, 30], autumn: [2025, 9, 26], repeatedHour: 2 });
