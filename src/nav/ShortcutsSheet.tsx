/** The help sheet: every shortcut of the table, grouped in three columns. */
import { Fragment, useEffect, useState } from 'react';
import { Icon } from '../components/Icon';
import { Dialog } from '../components/layers/Dialog';
import { plainButton } from '../components/motion';
import { Border, Surface, TextColor, Typography } from '../components/tokens';
import { useLocale } from '../components/useFrameSettings';
import { IS_MAC } from '../platform/env';
import { useShortcutsHelp } from './commandPalette';
import { GROUP_COLUMNS, SHORTCUTS, bindingParts, shortcutLabel, type Binding, type ShortcutGroup } from './shortcuts';
import { SHORTCUT_UI } from './shortcuts.texts';

const capStyle = {
  ...Typography.caption,
  fontWeight: 500,
  minWidth: 22,
  minHeight: 22,
  boxSizing: 'border-box',
  padding: '0 6px',
  borderRadius: 5,
  background: Surface.canvas,
  border: `1px solid ${Border.hover}`,
  color: TextColor.secondary,
  display: 'inline-flex',
  alignItems: 'center',
  justifyContent: 'center',
  whiteSpace: 'nowrap',
} as const;

const joinerStyle = { ...Typography.caption, color: TextColor.muted } as const;

function BindingCaps({ binding, then }: { binding: Binding; then: string }) {
  const parts = bindingParts(binding, IS_MAC);
  const sequence = binding.steps.length > 1;
  return (
    <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4 }}>
      {parts.map((part, i) => (
        <Fragment key={i}>
          {sequence && i > 0 ? <span style={joinerStyle}>{then}</span> : null}
          <kbd style={capStyle}>{part}</kbd>
        </Fragment>
      ))}
    </span>
  );
}

function GroupBlock({ group }: { group: ShortcutGroup }) {
  const locale = useLocale();
  const t = SHORTCUT_UI[locale];
  const hint = group === 'go' || group === 'schedule' ? t.hints[group] : null;
  return (
    <section style={{ display: 'flex', flexDirection: 'column' }}>
      <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{t.groups[group]}</h3>
      {hint ? <div style={{ ...Typography.caption, color: TextColor.secondary, marginTop: 2 }}>{hint}</div> : null}
      <div style={{ marginTop: 8 }}>
        {SHORTCUTS.filter((s) => s.group === group).map((s) => (
          <div
            key={s.id}
            data-shortcut={s.id}
            style={{ minHeight: 34, boxSizing: 'border-box', display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12, borderTop: `1px solid ${Border.hairline}`, padding: '4px 0' }}
          >
            <span style={{ ...Typography.small, color: TextColor.primary }}>{shortcutLabel(s.id, locale)}</span>
            <span style={{ display: 'inline-flex', alignItems: 'center', gap: 6, flexShrink: 0 }}>
              {s.keys.map((binding, i) => (
                <Fragment key={i}>
                  {i > 0 ? <span style={joinerStyle}>{t.or}</span> : null}
                  <BindingCaps binding={binding} then={t.then} />
                </Fragment>
              ))}
            </span>
          </div>
        ))}
      </div>
    </section>
  );
}

export function ShortcutsSheet() {
  const open = useShortcutsHelp((s) => s.open);
  const setOpen = useShortcutsHelp((s) => s.setOpen);
  const locale = useLocale();
  const t = SHORTCUT_UI[locale];
  const [hover, setHover] = useState(false);

  useEffect(() => {
    if (!open) return;
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      setOpen(false);
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [open, setOpen]);

  return (
    <Dialog visible={open} onDismiss={() => setOpen(false)} maxWidth={960} maxHeight="90%" label={t.title}>
      <div data-testid="shortcuts-sheet" style={{ overflowY: 'auto', padding: 20, display: 'flex', flexDirection: 'column', gap: 20 }}>
        <header data-shortcuts-own="" style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12 }}>
          <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>{t.title}</h1>
          <button
            type="button"
            aria-label={t.close}
            onClick={() => setOpen(false)}
            onPointerEnter={() => setHover(true)}
            onPointerLeave={() => setHover(false)}
            style={{ ...plainButton, width: 32, height: 32, borderRadius: 8, display: 'flex', alignItems: 'center', justifyContent: 'center', background: hover ? Surface.hover : 'transparent', flexShrink: 0 }}
          >
            <Icon name="close" size={16} color={TextColor.secondary} />
          </button>
        </header>
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 24 }}>
          {GROUP_COLUMNS.map((groups) => (
            <div key={groups.join()} style={{ flex: '1 1 260px', minWidth: 260, display: 'flex', flexDirection: 'column', gap: 20 }}>
              {groups.map((g) => (
                <GroupBlock key={g} group={g} />
              ))}
            </div>
          ))}
        </div>
        <p style={{ ...Typography.caption, color: TextColor.secondary, margin: 0 }}>{t.note}</p>
      </div>
    </Dialog>
  );
}
