/** This device's records the cloud cannot take as they are: each named, with why and what to do. */
import { Icon } from '../../components/Icon';
import { RowDivider, SettingRow } from '../../components/settingsRows';
import { Functional, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { plural } from '../../lib/plural';
import type { UnsentRow } from '../../sync';
import { ADOPT_WORDS } from './adopt.texts';
import { UNSENT_ROWS_TEXTS } from './unsentRows.texts';

type Texts = (typeof UNSENT_ROWS_TEXTS)['en'];

function describe(row: UnsentRow, texts: Texts): string {
  const kind = (texts.kinds as Record<string, string>)[row.table] ?? texts.otherKind;
  const record = row.title ? texts.named(kind, row.title) : kind;
  return row.reason === 'too-large' ? texts.tooLarge(record) : texts.refused(record);
}

export function UnsentRows({ rows }: { rows: readonly UnsentRow[] }) {
  const locale = useLocale();
  const texts = UNSENT_ROWS_TEXTS[locale];
  if (rows.length === 0) return null;
  return (
    <>
      <RowDivider />
      <SettingRow
        leading={<Icon name="warning" size={18} color={Functional.danger} />}
        title={texts.title(`${rows.length} ${plural(rows.length, locale, ADOPT_WORDS.items)}`)}
        desc={texts.desc}
      >
        <ul data-testid="sync-unsent-rows" style={{ margin: '6px 0 0', paddingLeft: 18, fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>
          {rows.map((row) => (
            <li key={`${row.table}/${row.id}`} style={{ overflowWrap: 'anywhere' }}>
              {describe(row, texts)}
            </li>
          ))}
        </ul>
      </SettingRow>
    </>
  );
}
