/** The goals list's header: title, New goal and the archive link. */
import { useNavigate } from 'react-router';
import { PageHeader } from '../../components/PageHeader';
import { Icon } from '../../components/Icon';
import { PressableScale } from '../../components/motion';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { ARCHIVE_ICON } from '../../nav/navItems';
import { GOALS_TEXTS } from './goals.texts';

export function GoalsHeader() {
  const locale = useLocale();
  const accent = useAccent();
  const navigate = useNavigate();
  const t = GOALS_TEXTS[locale];
  return (
    <PageHeader
      title={t.title}
      action={{ label: t.newGoal, onPress: () => navigate('/goals/new'), coach: 'goals.new' }}
      right={
        <PressableScale
          onClick={() => navigate('/archive')}
          style={{ height: 40, padding: '0 16px', borderRadius: 10, background: accent.tint, display: 'flex', alignItems: 'center', gap: 6, color: accent.primary, fontSize: 14, lineHeight: '20px', fontWeight: 500 }}
        >
          <Icon name={ARCHIVE_ICON} size={14} color={accent.primary} />
          {t.archive}
        </PressableScale>
      }
    />
  );
}
