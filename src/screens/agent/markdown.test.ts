import { describe, expect, it } from 'vitest';
import { parseInline, parseMarkdown } from './markdown';

const t = (text: string) => ({ type: 'text', text });

describe('parseInline', () => {
  it.each([
    ['plain snake_case_name here', [t('plain snake_case_name here')]],
    ['a `co*de*` b', [t('a '), { type: 'code', text: 'co*de*' }, t(' b')]],
    ['``', [t('``')]],
    ['**bold *it* x**', [{ type: 'bold', children: [t('bold '), { type: 'italic', text: 'it' }, t(' x')] }]],
    ['****', [t('****')]],
    ['*a**', [t('*a**')]],
    ['*one* and _two_', [{ type: 'italic', text: 'one' }, t(' and '), { type: 'italic', text: 'two' }]],
    ['* not italic*', [t('* not italic*')]],
    ['*not *', [t('*not *')]],
    ['_x_y', [t('_x_y')]],
    ['<b>tag</b>', [t('<b>tag</b>')]],
  ])('%j', (text, nodes) => expect(parseInline(text)).toEqual(nodes));
});

describe('parseMarkdown', () => {
  it('headings cap at level 3; lists of the other kind start a new list', () => {
    expect(parseMarkdown('## Two\n#### Four\n3. first\n4) second\n- bullet\ntext\r\nmore\n\n```js\n<b>x</b>\n\n```\nafter')).toEqual([
      { type: 'heading', level: 2, inline: [t('Two')] },
      { type: 'heading', level: 3, inline: [t('Four')] },
      { type: 'list', ordered: true, start: 3, items: [[t('first')], [t('second')]] },
      { type: 'list', ordered: false, start: 1, items: [[t('bullet')]] },
      { type: 'paragraph', inline: [t('text\nmore')] },
      { type: 'code', text: '<b>x</b>\n' },
      { type: 'paragraph', inline: [t('after')] },
    ]);
  });

  it('an item after paragraph text starts a list; a blank line ends it; an unclosed fence runs to the end', () => {
    expect(parseMarkdown('intro\n* a\n\n* b\n```\ncode')).toEqual([
      { type: 'paragraph', inline: [t('intro')] },
      { type: 'list', ordered: false, start: 1, items: [[t('a')]] },
      { type: 'list', ordered: false, start: 1, items: [[t('b')]] },
      { type: 'code', text: 'code' },
    ]);
  });
});
