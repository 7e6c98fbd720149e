/** What a route shows until its screen is built: its title, in a scrolling screen or a form card. */
import type { Locale } from '../i18n/locale';
import { Icon } from '../components/Icon';
import { plainButton } from '../components/motion';
import { SHARED_TEXTS } from '../components/shared.texts';
import { OverlaySurface, Scrim, Surface, TextColor, Typography } from '../components/tokens';
import { useLocale } from '../components/useFrameSettings';
import { useCloseOverlay } from './OverlaySlot';
import { useScrollMemory } from './scrollMemory';

type TitleOf = (locale: Locale) => string;

export function ScreenPlaceholder({ title }: { title: TitleOf }) {
  const locale = useLocale();
  const scroll = useScrollMemory();
  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div style={{ padding: 24 }}>
        <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>{title(locale)}</h1>
      </div>
    </div>
  );
}

export function FormPlaceholder({ title }: { title: TitleOf }) {
  const locale = useLocale();
  const close = useCloseOverlay();
  return (
    <div style={{ flex: 1, display: 'flex', alignItems: 'center', justifyContent: 'center', background: Scrim }}>
      <div style={{ ...OverlaySurface, background: Surface.elevated, width: 'min(560px, 90%)', padding: 24, boxSizing: 'border-box', display: 'flex', alignItems: 'center', gap: 12 }}>
        <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0, flex: 1 }}>{title(locale)}</h1>
        <button type="button" aria-label={SHARED_TEXTS[locale].goBack} onClick={close} style={{ ...plainButton, width: 32, height: 32, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
          <Icon name="close" size={18} color={TextColor.secondary} />
        </button>
      </div>
    </div>
  );
}
