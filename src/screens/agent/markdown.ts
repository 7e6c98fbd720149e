/**
 * The small markdown of the agent's answers, parsed into plain nodes that
 * the screen renders as text and elements: model output never becomes HTML.
 */

export type Inline =
  | { type: 'text'; text: string }
  | { type: 'code'; text: string }
  | { type: 'bold'; children: Inline[] }
  | { type: 'italic'; text: string };

export type Block =
  | { type: 'heading'; level: 1 | 2 | 3; inline: Inline[] }
  | { type: 'paragraph'; inline: Inline[] }
  | { type: 'list'; ordered: boolean; start: number; items: Inline[][] }
  | { type: 'code'; text: string };

const WORD = /[\p{L}\p{N}_]/u;
const isWord = (ch: string | undefined) => ch !== undefined && WORD.test(ch);

/** Where an italic span opened at `i` closes, or -1. */
function italicEnd(text: string, i: number): number {
  const mark = text[i]!;
  for (let j = i + 2; j < text.length; j++) {
    if (text[j] !== mark || text[j - 1] === ' ') continue;
    if (mark === '*' && (text[j + 1] === '*' || text[j - 1] === '*')) continue;
    if (mark === '_' && isWord(text[j + 1])) continue;
    return j;
  }
  return -1;
}

export function parseInline(text: string): Inline[] {
  const out: Inline[] = [];
  let plain = '';
  const flush = () => {
    if (plain) out.push({ type: 'text', text: plain });
    plain = '';
  };
  let i = 0;
  while (i < text.length) {
    const ch = text[i]!;
    if (ch === '`') {
      const end = text.indexOf('`', i + 2);
      if (end > i + 1) {
        flush();
        out.push({ type: 'code', text: text.slice(i + 1, end) });
        i = end + 1;
        continue;
      }
    } else if (ch === '*' && text[i + 1] === '*') {
      const end = text.indexOf('**', i + 3);
      if (end > i + 2) {
        flush();
        out.push({ type: 'bold', children: parseInline(text.slice(i + 2, end)) });
        i = end + 2;
        continue;
      }
      plain += '**';
      i += 2;
      continue;
    } else if ((ch === '*' || ch === '_') && text[i + 1] !== undefined && text[i + 1] !== ' ' && !(ch === '_' && isWord(text[i - 1]))) {
      const end = italicEnd(text, i);
      if (end > 0) {
        flush();
        out.push({ type: 'italic', text: text.slice(i + 1, end) });
        i = end + 1;
        continue;
      }
    }
    plain += ch;
    i++;
  }
  flush();
  return out;
}

const FENCE = /^\s*```/;
const HEADING = /^(#{1,6})\s+(\S.*)$/;
const ITEM = /^\s*(?:([-*+])|(\d+)[.)])\s+(\S.*)$/;

export function parseMarkdown(source: string): Block[] {
  const lines = source.replace(/\r\n?/g, '\n').split('\n');
  const blocks: Block[] = [];
  let paragraph: string[] | null = null;
  let list: (Block & { type: 'list' }) | null = null;
  const endParagraph = () => {
    if (paragraph) blocks.push({ type: 'paragraph', inline: parseInline(paragraph.join('\n')) });
    paragraph = null;
  };
  const endList = () => {
    list = null;
  };

  for (let i = 0; i < lines.length; i++) {
    const line = lines[i]!;
    if (FENCE.test(line)) {
      endParagraph();
      endList();
      const code: string[] = [];
      while (++i < lines.length && !FENCE.test(lines[i]!)) code.push(lines[i]!);
      blocks.push({ type: 'code', text: code.join('\n') });
      continue;
    }
    const heading = HEADING.exec(line);
    if (heading) {
      endParagraph();
      endList();
      blocks.push({ type: 'heading', level: Math.min(3, heading[1]!.length) as 1 | 2 | 3, inline: parseInline(heading[2]!.trim()) });
      continue;
    }
    const item = ITEM.exec(line);
    if (item) {
      endParagraph();
      const ordered = item[2] !== undefined;
      const current = list as (Block & { type: 'list' }) | null;
      if (current && current.ordered === ordered) current.items.push(parseInline(item[3]!));
      else {
        list = { type: 'list', ordered, start: ordered ? Number(item[2]) : 1, items: [parseInline(item[3]!)] };
        blocks.push(list);
      }
      continue;
    }
    if (line.trim() === '') {
      endParagraph();
      endList();
      continue;
    }
    endList();
    (paragraph ??= []).push(line);
  }
  endParagraph();
  return blocks;
}
