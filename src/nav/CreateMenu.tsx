import { useCallback, useState } from 'react';
import { useLocation, useNavigate, useSearchParams } from 'react-router';
import { Icon } from '../components/Icon';
import { plainButton } from '../components/motion';
import { Surface, TextColor } from '../components/tokens';
import { useAccent, useLocale } from '../components/useFrameSettings';
import { CREATE_ICON, createKindLabel, createMenuOrder, createSteps, type CreateKind } from './create';

/** Opens a create kind: sets its parameters on the current route, or pushes its screens in order. */
export function useOpenCreate(): (kind: CreateKind) => void {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [, setSearch] = useSearchParams();
  return useCallback(
    (kind: CreateKind) => {
      const steps = createSteps(kind, pathname);
      if ('params' in steps) {
        if (Object.keys(steps.params).length === 0) return;
        setSearch((prev) => {
          const next = new URLSearchParams(prev);
          for (const [k, v] of Object.entries(steps.params)) next.set(k, v);
          return next;
        });
        return;
      }
      // One step at a time, so each screen lands in the history in order.
      void (async () => {
        for (const href of steps.push) await navigate(href);
      })();
    },
    [navigate, pathname, setSearch],
  );
}

export function CreateMenuList({ onPick, compact }: { onPick: (kind: CreateKind) => void; compact?: boolean }) {
  const locale = useLocale();
  const accent = useAccent();
  const { pathname } = useLocation();
  const [hover, setHover] = useState<CreateKind | null>(null);
  return (
    <div role="menu" style={{ display: 'flex', flexDirection: 'column' }}>
      {createMenuOrder(pathname).map((kind) => (
        <button
          key={kind}
          type="button"
          role="menuitem"
          onClick={() => onPick(kind)}
          onPointerEnter={() => setHover(kind)}
          onPointerLeave={() => setHover(null)}
          style={{
            ...plainButton,
            display: 'flex',
            alignItems: 'center',
            gap: 10,
            height: compact ? 34 : 44,
            padding: '0 10px',
            borderRadius: 8,
            background: hover === kind ? Surface.hover : 'transparent',
            color: TextColor.primary,
            fontSize: 14,
            lineHeight: '20px',
          }}
        >
          <Icon name={CREATE_ICON[kind]} size={18} color={accent.primary} />
          <span>{createKindLabel(kind, locale)}</span>
        </button>
      ))}
    </div>
  );
}
