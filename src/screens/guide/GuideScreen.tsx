/** The method explained on one worked example, then one section per topic. */
import { PageHeader } from '../../components/PageHeader';
import { SectionHeader } from '../../components/settingsRows';
import { Surface, TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { GUIDE } from '../../i18n/guide';
import { useScrollMemory } from '../../nav/scrollMemory';
import { GuideTableCard } from './GuideTableCard';
import { ShowMe } from './ShowMe';
import { Showcase } from './Showcase';

export function GuideScreen() {
  const guide = GUIDE[useLocale()];
  const scroll = useScrollMemory();
  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="guide-screen" style={{ maxWidth: 720 + 72, margin: '0 auto', padding: '28px 36px 64px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 24 }}>
        <PageHeader title={guide.title} />
        <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>{guide.intro}</p>
        <Showcase />
        {guide.sections.map((section) => (
          <section key={section.id} data-guide-section={section.id} style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
            <SectionHeader title={section.title} />
            {section.paragraphs.map((p, i) => (
              <p key={i} style={{ ...Typography.body, color: TextColor.secondary, margin: 0, padding: '0 4px' }}>
                {p}
              </p>
            ))}
            {section.table ? <GuideTableCard table={section.table} /> : null}
            <ShowMe topic={section.id} />
          </section>
        ))}
      </div>
    </div>
  );
}
