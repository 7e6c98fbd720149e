/** Deadline and bonus XP. */
import { FieldLabel } from '../../components/controls/FieldLabel';
import { DeadlineField } from '../../components/dateField/DateField';
import { Border, Fonts, Radius, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { CoachView } from '../../tour/coachTarget';
import { Cell, FIELD_CLASS, Group } from './formParts';
import { NEW_GOAL_TEXTS } from './newGoal.texts';

export interface DeadlineGroupProps {
  dated: boolean;
  deadlineText: string;
  invalid: boolean;
  bonusText: string;
  raised: boolean;
  onDated: (dated: boolean) => void;
  onDeadlineText: (text: string) => void;
  onPickerOpen: (open: boolean) => void;
  onBonusText: (text: string) => void;
}

const hint = { fontSize: 13, lineHeight: '18px', color: TextColor.secondary } as const;

export function DeadlineGroup({ dated, deadlineText, invalid, bonusText, raised, onDated, onDeadlineText, onPickerOpen, onBonusText }: DeadlineGroupProps) {
  const t = NEW_GOAL_TEXTS[useLocale()];
  return (
    <Group raised={raised}>
      <Cell first>
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 16, alignItems: 'flex-start' }}>
          <CoachView target="goalForm.deadline" style={{ flex: '1 1 100%', display: 'flex', flexDirection: 'column', gap: 6 }}>
            <FieldLabel label={t.deadline} optional />
            <DeadlineField dated={dated} onDatedChange={onDated} value={deadlineText} onChangeText={onDeadlineText} onOpenChange={onPickerOpen} invalid={invalid} />
          </CoachView>
          <div style={{ flex: '1 1 200px', display: 'flex', flexDirection: 'column', gap: 6 }}>
            <FieldLabel label={t.bonusXp} optional help="bonusXp" xpGuide />
            <input
              aria-label={t.bonusXp}
              inputMode="numeric"
              placeholder="0"
              value={bonusText}
              onChange={(e) => onBonusText(e.target.value)}
              className={FIELD_CLASS}
              style={{ height: 40, boxSizing: 'border-box', background: Surface.card, border: `1px solid ${Border.hairline}`, borderRadius: Radius.chip + 2, padding: '0 12px', fontFamily: Fonts.mono, fontWeight: 500, fontSize: 15, color: TextColor.primary, outline: 'none', width: '100%' }}
            />
            <span style={hint}>{t.bonusXpHint}</span>
            <span style={hint}>{t.bonusHint}</span>
          </div>
        </div>
      </Cell>
    </Group>
  );
}
