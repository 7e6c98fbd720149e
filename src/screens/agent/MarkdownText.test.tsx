// @vitest-environment jsdom
import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MarkdownText } from './MarkdownText';

describe('MarkdownText', () => {
  it('shows tags, links and images from the model as text only', () => {
    const { container } = render(
      <MarkdownText text={'## Plan\n<img src="http://x.invalid/a.png" onerror="alert(1)">\n[link](http://x.invalid) **bold**\n1. one\n2. two'} />,
    );
    expect(container.querySelectorAll('img, a, script')).toHaveLength(0);
    expect(container.textContent).toContain('<img src="http://x.invalid/a.png" onerror="alert(1)">');
    expect(container.querySelector('[role="heading"]')?.getAttribute('aria-level')).toBe('2');
    expect(container.querySelector('strong')?.textContent).toBe('bold');
    expect([...container.querySelectorAll('[role="listitem"]')].map((li) => li.textContent)).toEqual(['1.one', '2.two']);
  });
});
