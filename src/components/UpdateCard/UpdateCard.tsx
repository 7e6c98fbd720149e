import { useLayoutEffect, useRef } from 'react';
import { useAppStore } from '../../store/appStore';
import { Border, Inset, OverlaySurface, Surface, TextColor, Typography, themeAccent } from '../tokens';
import { restart, update, useUpdateStore } from '../../updates/updateStore';
import { cardContent } from './cardContent';

const EDGE = 16;

/**
 * The floating card of the update flow in the lower right corner. It reports
 * the room it takes (its height plus the edge gap) so the main column can
 * scroll clear of it.
 */
export function UpdateCard({ isMobile, onReserve }: { isMobile: boolean; onReserve(height: number): void }) {
  const state = useUpdateStore();
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const content = cardContent(state, locale);
  const card = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const el = card.current;
    if (!content || !el) {
      onReserve(0);
      return undefined;
    }
    const report = () => onReserve(el.getBoundingClientRect().height + EDGE);
    report();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const watch = new ResizeObserver(report);
    watch.observe(el);
    return () => watch.disconnect();
  }, [content !== null, onReserve]);

  if (!content) return null;
  const accent = themeAccent(theme);
  const action = content.action;
  return (
    <div
      ref={card}
      data-testid="update-card"
      style={{
        ...OverlaySurface,
        position: 'absolute',
        right: EDGE,
        bottom: EDGE,
        width: isMobile ? `calc(100% - ${2 * EDGE}px)` : 360,
        maxWidth: `calc(100% - ${2 * EDGE}px)`,
        boxSizing: 'border-box',
        background: Surface.elevated,
        border: `1px solid ${Border.hover}`,
        padding: Inset.card,
        display: 'flex',
        flexDirection: 'column',
        gap: 10,
        zIndex: 50,
      }}
    >
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12 }}>
        <div style={{ flex: 1, minWidth: 140, display: 'flex', flexDirection: 'column', gap: 2 }}>
          <div
            aria-live="polite"
            style={{
              ...Typography.h3,
              color: TextColor.primary,
              display: '-webkit-box',
              WebkitLineClamp: 2,
              WebkitBoxOrient: 'vertical',
              overflow: 'hidden',
            }}
          >
            {content.title}
            {content.percentLabel ? ` ${content.percentLabel}` : null}
          </div>
          {content.subtitle ? (
            <div style={{ ...Typography.small, color: TextColor.secondary }}>{content.subtitle}</div>
          ) : null}
        </div>
        {action ? (
          <button
            type="button"
            onClick={() => void (action.kind === 'restart' ? restart() : update())}
            style={{
              ...Typography.bodyMed,
              height: 36,
              padding: '0 16px',
              borderRadius: 10,
              border: 'none',
              background: accent.primary,
              color: accent.onPrimary,
              cursor: 'pointer',
            }}
          >
            {action.label}
          </button>
        ) : null}
      </div>
      {content.percent !== undefined ? (
        <div
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={content.percent}
          style={{ height: 4, borderRadius: 2, background: Border.hover, overflow: 'hidden' }}
        >
          <div style={{ width: `${content.percent}%`, height: '100%', background: accent.primary }} />
        </div>
      ) : null}
    </div>
  );
}
