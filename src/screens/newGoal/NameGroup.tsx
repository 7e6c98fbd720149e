/** Name and description. */
import { useLayoutEffect, useRef } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { Cell, FIELD_CLASS, Group, fieldStyle } from './formParts';
import { NEW_GOAL_TEXTS } from './newGoal.texts';

export function NameGroup({ name, description, onName, onDescription }: { name: string; description: string; onName: (v: string) => void; onDescription: (v: string) => void }) {
  const t = NEW_GOAL_TEXTS[useLocale()];
  const area = useRef<HTMLTextAreaElement>(null);
  // The description grows with its content, never below 54.
  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    el.style.height = '54px';
    el.style.height = `${Math.max(54, el.scrollHeight)}px`;
  }, [description]);
  return (
    <Group>
      <Cell first coach="goalForm.title">
        <FieldLabel label={t.name} required />
        <input
          aria-label={t.name}
          value={name}
          placeholder={t.namePlaceholder}
          onChange={(e) => onName(e.target.value)}
          className={FIELD_CLASS}
          style={{ ...fieldStyle, minHeight: 32, fontSize: 15, lineHeight: '22px', color: TextColor.primary }}
        />
      </Cell>
      <Cell>
        <FieldLabel label={t.description} optional />
        <textarea
          ref={area}
          aria-label={t.description}
          className={FIELD_CLASS}
          value={description}
          placeholder={t.descriptionPlaceholder}
          onChange={(e) => onDescription(e.target.value)}
          rows={2}
          style={{ ...fieldStyle, resize: 'none', padding: '5px 0', minHeight: 54, boxSizing: 'border-box', fontSize: 15, lineHeight: '22px', color: TextColor.primary, overflow: 'hidden' }}
        />
      </Cell>
    </Group>
  );
}
