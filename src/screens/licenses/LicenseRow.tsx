/** One licence entry; open, it shows its copyright lines and licence text. */
import type { CSSProperties } from 'react';
import { SettingRow } from '../../components/settingsRows';
import { Border, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { rowDescription, type GroupId, type LicenseEntry } from './licenseList';

const MONO = "ui-monospace, 'SF Mono', Menlo, Consolas, 'DejaVu Sans Mono', monospace";

export function LicenseRow({ group, entry, text, open, first, last, onPress }: { group: GroupId; entry: LicenseEntry; text: string | undefined; open: boolean; first: boolean; last: boolean; onPress: () => void }) {
  const shape: CSSProperties = {
    background: Surface.card,
    borderTopLeftRadius: first ? Radius.card : 0,
    borderTopRightRadius: first ? Radius.card : 0,
    borderBottomLeftRadius: last ? Radius.card : 0,
    borderBottomRightRadius: last ? Radius.card : 0,
    overflow: 'hidden',
    marginTop: first ? 8 : 0,
  };
  return (
    <div data-license-row={entry.name} data-open={open || undefined} style={shape}>
      <div aria-expanded={open}>
        <SettingRow title={entry.name} desc={rowDescription(group, entry)} onPress={onPress} />
      </div>
      {open ? (
        <div data-license-body="" style={{ borderTop: `1px solid ${Border.hairline}`, padding: '12px 16px', display: 'flex', flexDirection: 'column', gap: 8, userSelect: 'text', cursor: 'text' }}>
          {entry.copyright.map((line, i) => (
            <span key={i} style={{ ...Typography.caption, fontFamily: MONO, color: TextColor.secondary, overflowWrap: 'anywhere' }}>
              {line}
            </span>
          ))}
          {text ? <pre style={{ margin: 0, fontFamily: MONO, fontSize: 12, lineHeight: '17px', color: TextColor.secondary, whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}>{text}</pre> : null}
        </div>
      ) : null}
      {last ? null : <div role="separator" style={{ height: 1, background: Border.hairline, marginLeft: 16 }} />}
    </div>
  );
}
