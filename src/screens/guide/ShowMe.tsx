/** A topic's link into the guided tour, shown only when the tour has its section. */
import { PressableScale } from '../../components/motion';
import { Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { canShowSection, startTourAt } from '../../onboarding/startTour';
import { GUIDE_SCREEN_TEXTS } from './guide.texts';
import { GUIDE_TOUR_SECTION } from './guideLayout';

export function ShowMe({ topic }: { topic: string }) {
  const section = (GUIDE_TOUR_SECTION as Readonly<Record<string, string | undefined>>)[topic] ?? '';
  const t = GUIDE_SCREEN_TEXTS[useLocale()];
  const accent = useAccent();
  if (!canShowSection(section)) return null;
  return (
    <PressableScale data-testid={`guide-show-${topic}`} onClick={() => startTourAt(section)} style={{ ...Typography.smallMed, color: accent.primary, padding: 4, alignSelf: 'flex-start' }}>
      {t.showMe}
    </PressableScale>
  );
}
