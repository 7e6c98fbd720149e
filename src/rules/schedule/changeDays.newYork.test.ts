import '../../testing/newYork';
import { changeDaySuite } from './dstCases';

changeDaySuite('America/New_York', { spring: [2025, 2, 9], autumn: [2025, 10, 2], repeatedHour: 1 });
