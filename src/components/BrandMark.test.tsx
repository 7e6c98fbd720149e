import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { BrandMark } from './BrandMark';

describe('BrandMark', () => {
  it.each([
    [15, {}, ['data-variant="small"', 'fill="#6284B6"', 'fill="#DCE8FA"'], ['linearGradient']],
    [15, { on: 'light' as const }, ['fill="#3D557E"', 'fill="#121A26"'], ['linearGradient']],
    [16, { on: 'light' as const }, ['data-variant="full"', 'id="vmRight"', 'id="vmLeft"', 'id="vmInner"'], ['#3D557E']],
    [40, { mono: '#123456' }, ['fill="#123456"', 'M32 10 L58 54 L6 54 Z'], ['linearGradient', 'M32 33']],
  ])('at %d points with %o', (size, props, present, absent) => {
    const svg = renderToStaticMarkup(<BrandMark size={size} {...props} />);
    expect(svg).toContain(`width="${size}"`);
    for (const text of present) expect(svg).toContain(text);
    for (const text of absent) expect(svg).not.toContain(text);
  });
});
