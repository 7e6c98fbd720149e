import type { CSSProperties, ReactNode } from 'react';
import { Radius, Surface, Typography } from '../../components/tokens';
import { parseMarkdown, type Block, type Inline } from './markdown';

const HEADING = [Typography.h1, Typography.h2, Typography.h3] as const;
const selectable: CSSProperties = { userSelect: 'text', WebkitUserSelect: 'text', whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' };

function inline(nodes: readonly Inline[]): ReactNode[] {
  return nodes.map((n, i) => {
    switch (n.type) {
      case 'text':
        return n.text;
      case 'code':
        return (
          <code key={i} style={{ ...Typography.mono, fontSize: 'inherit' }}>
            {n.text}
          </code>
        );
      case 'bold':
        return (
          <strong key={i} style={{ fontWeight: 700 }}>
            {inline(n.children)}
          </strong>
        );
      case 'italic':
        return <em key={i}>{n.text}</em>;
    }
  });
}

function block(b: Block, i: number, textStyle: CSSProperties): ReactNode {
  switch (b.type) {
    case 'heading':
      return (
        <div key={i} role="heading" aria-level={b.level} style={{ ...HEADING[b.level - 1], fontWeight: 700, ...selectable }}>
          {inline(b.inline)}
        </div>
      );
    case 'paragraph':
      return (
        <div key={i} style={{ ...textStyle, ...selectable }}>
          {inline(b.inline)}
        </div>
      );
    case 'code':
      return (
        <pre key={i} style={{ ...Typography.mono, ...selectable, margin: 0, padding: 8, borderRadius: Radius.chip, background: Surface.sunken }}>
          {b.text}
        </pre>
      );
    case 'list':
      return (
        <div key={i} role="list" style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
          {b.items.map((item, k) => (
            <div key={k} role="listitem" style={{ display: 'flex', gap: 6, ...textStyle }}>
              <span aria-hidden style={{ flex: 'none' }}>
                {b.ordered ? `${b.start + k}.` : '•'}
              </span>
              <span style={selectable}>{inline(item)}</span>
            </div>
          ))}
        </div>
      );
  }
}

/** An answer's markdown as text and elements; nothing in it becomes HTML, links or images. */
export function MarkdownText({ text, style = Typography.body }: { text: string; style?: CSSProperties }) {
  return <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>{parseMarkdown(text).map((b, i) => block(b, i, style))}</div>;
}
