/** The large screen title: fitting itself to its box, and registered for the narrow-window top bar. */
import { useEffect, useId, useLayoutEffect, useRef, type ReactNode } from 'react';
import { create } from 'zustand';
import { TextColor, TitleShadow, Typography } from '../components/tokens';

interface TopBarTitleState {
  owner: string | null;
  key: string | null;
  node: ReactNode;
}

export const useTopBarTitleStore = create<TopBarTitleState>()(() => ({ owner: null, key: null, node: null }));

/** Registers the node while mounted; the last registrant wins, and only the owner clears the slot. */
export function useTopBarTitle(node: ReactNode, key: string): void {
  const owner = useId();
  useEffect(() => {
    useTopBarTitleStore.setState({ owner, key, node });
  }, [owner, key, node]);
  useEffect(
    () => () => {
      if (useTopBarTitleStore.getState().owner === owner) useTopBarTitleStore.setState({ owner: null, key: null, node: null });
    },
    [owner],
  );
}

export const TITLE_FIT = { base: 28, lineHeight: 34, minFactor: 0.7, steps: 4, margin: 0.98 } as const;

/** The font size that fits `measure(size)` into `boxWidth`, by at most four proportional steps. */
export function fitTitleSize(boxWidth: number, measure: (size: number) => number): number {
  const min = Math.round(TITLE_FIT.base * TITLE_FIT.minFactor * 10) / 10;
  let size: number = TITLE_FIT.base;
  for (let i = 0; i < TITLE_FIT.steps; i++) {
    const width = measure(size);
    if (!(width > boxWidth) || size <= min) break;
    size = Math.max(min, Math.floor(((size * boxWidth) / width) * TITLE_FIT.margin));
  }
  return size;
}

export function TopBarTitleText({ children }: { children: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const text = typeof children === 'string' ? children : undefined;
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const fit = () => {
      el.style.fontSize = `${TITLE_FIT.base}px`;
      const size = fitTitleSize(el.clientWidth, (s) => {
        el.style.fontSize = `${s}px`;
        return el.scrollWidth;
      });
      el.style.fontSize = `${size}px`;
    };
    fit();
    void document.fonts?.ready.then(fit);
    window.addEventListener('resize', fit);
    return () => window.removeEventListener('resize', fit);
  }, [text, children]);
  return (
    <div
      ref={ref}
      role="heading"
      aria-level={1}
      style={{
        ...Typography.display,
        fontWeight: 700,
        lineHeight: `${TITLE_FIT.lineHeight}px`,
        color: TextColor.primary,
        textShadow: TitleShadow,
        whiteSpace: 'nowrap',
        overflow: 'hidden',
        textOverflow: 'ellipsis',
        minWidth: 0,
      }}
    >
      {children}
    </div>
  );
}
