/** The blocks under the chart: sphere balance, deadlines, task figures, quality and currency. */
import { Fragment, type ReactNode } from 'react';
import { ProgressBar } from '../../components/controls/indicators';
import { SphereXpBar } from '../../components/charts/chartParts';
import { RowDivider, SectionHeader } from '../../components/settingsRows';
import { Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { formatPercent, groupThousands } from '../../i18n/format';
import { DIFFICULTY_LABELS, QUALITY_LABELS } from '../../lib/constants';
import type { LedgerTotals } from '../../rules/ledger';
import { STATS_TEXTS } from './stats.texts';
import type { DeadlineRecord, QualityCounts, SphereBalance, TaskFigures } from './statsModel';

const group = { background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' } as const;
export const paddedGroup = { ...group, padding: 14, display: 'flex', flexDirection: 'column', gap: 14 } as const;
const caption = { fontSize: 13, lineHeight: '18px', color: TextColor.secondary } as const;

export function Block({ title, children, grow, testId }: { title: string; children: ReactNode; grow?: boolean; testId?: string }) {
  return (
    <section data-testid={testId} style={{ display: 'flex', flexDirection: 'column', gap: 8, ...(grow ? { flex: '1 1 280px', minWidth: 280 } : null) }}>
      <SectionHeader title={title} />
      {children}
    </section>
  );
}

export function SphereBalanceBlock({ balance }: { balance: SphereBalance }) {
  const texts = STATS_TEXTS[useLocale()];
  const largest = balance.rows[0]?.xp ?? 1;
  return (
    <Block title={texts.sphereBalance} grow testId="sphere-balance">
      <div style={{ ...paddedGroup, flex: 1 }}>
        {balance.rows.length === 0 ? <span style={caption}>{texts.noXpYet}</span> : null}
        {balance.rows.map(({ sphere, xp }) => (
          <SphereXpBar key={sphere.id} sphere={sphere} xp={xp} percent={(xp / largest) * 100} figureColour={Functional.xpGold} />
        ))}
        {balance.untouched.map((s) => (
          <span key={s.id} data-untouched={s.id} style={caption}>
            {s.name}
            {texts.untouched}
          </span>
        ))}
      </div>
    </Block>
  );
}

export function DeadlinesBlock({ record }: { record: DeadlineRecord }) {
  const locale = useLocale();
  const texts = STATS_TEXTS[locale];
  const empty = record.onTime + record.late === 0;
  return (
    <Block title={texts.deadlines} grow testId="deadlines">
      <div style={{ ...paddedGroup, flex: 1 }}>
        {empty ? (
          <span style={caption}>{texts.noDeadlineTasksYet}</span>
        ) : (
          <>
            <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 8 }}>
              <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary }}>
                {groupThousands(record.onTime)}
                {texts.onTimeConnector}
                {groupThousands(record.late)}
                {texts.lateSuffix}
              </span>
              <span data-testid="deadline-percent" style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: TextColor.primary }}>
                {formatPercent(record.percent, locale)}
              </span>
            </div>
            <ProgressBar percent={record.percent} done={record.percent === 100} />
          </>
        )}
      </div>
    </Block>
  );
}

function Rows({ rows }: { rows: { label: string; value: string; colour?: string; id: string }[] }) {
  return (
    <div style={group}>
      {rows.map((r, i) => (
        <Fragment key={r.id}>
          {i > 0 ? <RowDivider /> : null}
          <div data-figure={r.id} style={{ minHeight: 44, boxSizing: 'border-box', padding: '10px 16px', display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12 }}>
            <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary }}>{r.label}</span>
            <span data-value style={{ fontSize: 15, lineHeight: '20px', fontWeight: 500, color: r.colour ?? TextColor.secondary, whiteSpace: 'nowrap' }}>
              {r.value}
            </span>
          </div>
        </Fragment>
      ))}
    </div>
  );
}

export function TasksBlock({ figures }: { figures: TaskFigures }) {
  const locale = useLocale();
  const texts = STATS_TEXTS[locale];
  return (
    <Block title={texts.tasks} testId="task-figures">
      <Rows
        rows={[
          { id: 'created', label: texts.createdInPeriod, value: groupThousands(figures.created) },
          { id: 'done', label: texts.done, value: groupThousands(figures.done) },
          { id: 'ratio', label: texts.doneToCreated, value: figures.doneVsCreated === null ? '-' : formatPercent(figures.doneVsCreated, locale) },
          { id: 'difficulty', label: texts.avgDifficulty, value: figures.averageDifficulty === null ? '-' : DIFFICULTY_LABELS[locale][figures.averageDifficulty] },
        ]}
      />
    </Block>
  );
}

export function QualityBlock({ counts }: { counts: QualityCounts }) {
  const locale = useLocale();
  const texts = STATS_TEXTS[locale];
  const labels = QUALITY_LABELS[locale];
  const rated = counts.rough + counts.ok + counts.great > 0;
  return (
    <Block title={texts.quality} testId="quality">
      {rated ? (
        <>
          <Rows rows={(['rough', 'ok', 'great'] as const).map((q) => ({ id: q, label: labels[q], value: groupThousands(counts[q]) }))} />
          <div style={{ ...caption, padding: '0 16px', display: 'flex', flexWrap: 'wrap', gap: 6 }}>
            <span>{texts.roughShare(formatPercent(counts.roughShare, locale))}</span>
            <span>·</span>
            <span>{texts.qualityNote}</span>
          </div>
        </>
      ) : (
        <div style={paddedGroup}>
          <span style={caption}>{texts.noRatingsYet}</span>
        </div>
      )}
    </Block>
  );
}

export function CurrencyBlock({ totals }: { totals: LedgerTotals }) {
  const texts = STATS_TEXTS[useLocale()];
  return (
    <Block title={texts.currency} testId="currency">
      <Rows
        rows={[
          { id: 'total', label: texts.totalXp, value: groupThousands(totals.totalXp), colour: Functional.xpGold },
          { id: 'coins', label: texts.coins, value: groupThousands(totals.coinBalance) },
          { id: 'held', label: texts.held, value: groupThousands(totals.heldXp), colour: Functional.xpGold },
        ]}
      />
    </Block>
  );
}
