import { useState } from 'react';
import { QUALITIES, QUALITY_LABELS, type Quality } from '../lib/constants';
import { PressableScale } from '../components/motion';
import { Border, Surface, TextColor } from '../components/tokens';
import { useLocale } from '../components/useFrameSettings';

/** The three quality buttons: in the row's prompt at their own width, in the flow's sharing the row. */
export function QualityButtons({ onChoose, shared }: { onChoose: (q: Quality) => void; shared?: boolean }) {
  const locale = useLocale();
  const [hover, setHover] = useState<Quality | null>(null);
  return (
    <div style={{ display: 'flex', gap: 8, justifyContent: 'center' }}>
      {QUALITIES.map((q) => (
        <PressableScale
          key={q}
          data-quality={q}
          onClick={() => onChoose(q)}
          onPointerEnter={() => setHover(q)}
          onPointerLeave={() => setHover(null)}
          style={{
            flex: shared ? 1 : undefined,
            minWidth: 0,
            height: 40,
            padding: '0 20px',
            borderRadius: 10,
            boxSizing: 'border-box',
            background: shared && hover === q ? Surface.active : Surface.hover,
            border: `1px solid ${Border.hover}`,
            fontSize: shared ? 13 : 14,
            lineHeight: shared ? '18px' : '20px',
            fontWeight: 500,
            color: shared ? TextColor.secondary : TextColor.primary,
            textAlign: 'center',
            whiteSpace: 'nowrap',
          }}
        >
          {QUALITY_LABELS[locale][q]}
        </PressableScale>
      ))}
    </div>
  );
}
