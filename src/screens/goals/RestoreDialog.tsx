/** Asks before restoring a goal that was completed once: its bonus is taken back. */
import { Dialog } from '../../components/layers/Dialog';
import { PressableScale } from '../../components/motion';
import { TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatXpAmount } from '../../rules/ledger';
import { wholeXp } from './goalFields';
import { ARCHIVE_TEXTS } from './goals.texts';

export function RestoreDialog({ bonusXp, visible, onCancel, onRestore }: { bonusXp: number | null; visible: boolean; onCancel: () => void; onRestore: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const t = ARCHIVE_TEXTS[locale];
  const button = { height: 44, padding: '0 20px', borderRadius: 10, fontSize: 15, lineHeight: '20px', fontWeight: 600 } as const;
  return (
    <Dialog visible={visible} onDismiss={onCancel} label={t.restoreGoalTitle}>
      <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{t.restoreGoalTitle}</h3>
      <p style={{ fontSize: 14, lineHeight: '20px', color: TextColor.secondary, margin: 0 }}>{t.restoreGoalSubtitle(formatXpAmount(wholeXp(bonusXp)))}</p>
      <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 12 }}>
        <PressableScale onClick={onCancel} style={{ ...button, background: accent.tint, color: accent.primary }}>
          {t.cancel}
        </PressableScale>
        <PressableScale onClick={onRestore} style={{ ...button, background: accent.primary, color: accent.onPrimary }}>
          {t.restore}
        </PressableScale>
      </div>
    </Dialog>
  );
}
