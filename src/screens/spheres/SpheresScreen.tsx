/** Every sphere, with show/hide switches and the add/edit dialog. */
import { Fragment, useState } from 'react';
import { PageHeader } from '../../components/PageHeader';
import { PressableScale } from '../../components/motion';
import { RowDivider, SettingsGroup } from '../../components/settingsRows';
import { Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useScrollMemory } from '../../nav/scrollMemory';
import { nextSphereColor } from '../../store/actions/spheres';
import { useAppStore } from '../../store/appStore';
import { SphereDialog } from './SphereDialog';
import { SphereRow } from './SphereRow';
import { savedFields, type SphereCopy } from './sphereRules';
import { SPHERES_TEXTS } from './spheres.texts';

export function SpheresScreen() {
  const accent = useAccent();
  const t = SPHERES_TEXTS[useLocale()];
  const scroll = useScrollMemory();
  const spheres = useAppStore((s) => s.spheres);
  const [copy, setCopy] = useState<SphereCopy | null>(null);

  const save = () => {
    if (!copy) return;
    const fields = savedFields(copy);
    const store = useAppStore.getState();
    if (copy.id) store.updateSphere(copy.id, fields);
    else store.addSphere(fields);
    setCopy(null);
  };

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="spheres-screen" style={{ maxWidth: 560 + 72, margin: '0 auto', padding: '28px 36px 64px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 24 }}>
        <PageHeader title={t.title} meta={<span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>{t.tagline}</span>} />
        <SettingsGroup>
          {spheres.map((s, i) => (
            <Fragment key={s.id}>
              {i > 0 ? <RowDivider /> : null}
              <SphereRow
                sphere={s}
                spheres={spheres}
                onEdit={() => setCopy({ id: s.id, name: typeof s.name === 'string' ? s.name : '', colorKey: s.colorKey, description: typeof s.description === 'string' ? s.description : '' })}
                onShown={(shown) => useAppStore.getState().updateSphere(s.id, { isArchived: !shown })}
              />
            </Fragment>
          ))}
        </SettingsGroup>
        <PressableScale
          onClick={() => setCopy({ id: null, name: '', colorKey: nextSphereColor(spheres), description: '' })}
          style={{ alignSelf: 'flex-start', height: 44, padding: '0 20px', borderRadius: 10, background: accent.tint, color: accent.primary, fontSize: 15, lineHeight: '20px', fontWeight: 500 }}
        >
          {t.add}
        </PressableScale>
      </div>
      <SphereDialog copy={copy} spheres={spheres} onChange={setCopy} onCancel={() => setCopy(null)} onSave={save} />
    </div>
  );
}
