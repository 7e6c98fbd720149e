/** A guide table in a card that scrolls sideways; columns sized by their longest text. */
import type { GuideTable } from '../../i18n/guide';
import { Border, Radius, Surface, TextColor } from '../../components/tokens';
import { columnWidths } from './guideLayout';

const cell = { fontSize: 13, lineHeight: '18px', padding: '10px 8px', boxSizing: 'border-box' as const, whiteSpace: 'pre-line' as const };

export function GuideTableCard({ table }: { table: GuideTable }) {
  const widths = columnWidths(table);
  const last = widths.length - 1;
  const width = (i: number) => (i === last ? { flex: `1 0 ${widths[i]}px`, minWidth: widths[i] } : { flex: `0 0 ${widths[i]}px`, width: widths[i] });
  return (
    <div style={{ background: Surface.card, borderRadius: Radius.card, overflowX: 'auto', margin: '0 8px' }}>
      <div role="table" style={{ display: 'flex', flexDirection: 'column', minWidth: 'fit-content' }}>
        <div role="row" style={{ display: 'flex' }}>
          {table.head.map((h, i) => (
            <span key={i} role="columnheader" data-col={i} style={{ ...cell, ...width(i), fontWeight: 600, color: TextColor.primary }}>
              {h}
            </span>
          ))}
        </div>
        {table.rows.map((row, r) => (
          <div key={r} role="row" style={{ display: 'flex', borderTop: `1px solid ${Border.hairline}` }}>
            {table.head.map((_, i) => (
              <span key={i} role="cell" style={{ ...cell, ...width(i), color: TextColor.secondary }}>
                {row[i] ?? ''}
              </span>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
