/** The link (goal or stage) and sphere fields, each opening its menu under it. */
import { Fragment, type Dispatch, type ReactNode } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { Dot, sphereColour } from '../../components/controls/SpherePicker';
import { Icon } from '../../components/Icon';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { useOutsideClose } from '../../components/layers/useOutsideClose';
import { PressableScale, RevealView } from '../../components/motion';
import { FloatSurface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { useAppStore } from '../../store/appStore';
import { CoachView } from '../../tour/coachTarget';
import { Group, MenuOptionButton } from './formParts';
import { TASK_FORM_TEXTS } from './taskForm.texts';
import { linkLabelOf, linkOptions, openSpheres, type FormAction, type FormState, type OpenMenu } from './taskFormModel';

interface MenuItem {
  id: string;
  label: string;
  dot?: string;
  header?: string;
  disabled?: boolean;
}

const insideDropdown = (t: Element) => t.closest('[data-task-dropdown]') !== null;

export function LinkGroup({ form, dispatch, menu, onMenu }: { form: FormState; dispatch: Dispatch<FormAction>; menu: OpenMenu; onMenu: (menu: OpenMenu) => void }) {
  const locale = useLocale();
  const t = TASK_FORM_TEXTS[locale];
  const goals = useAppStore((s) => s.goals);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const spheres = useAppStore((s) => s.spheres);
  const records = { goals, plans, stages };
  useOutsideClose(menu !== null, insideDropdown, () => onMenu(null));

  const options = linkOptions(records, t.noLink);
  const linkItems: MenuItem[] = [];
  options.forEach((o, i) => {
    const prev = options[i - 1]?.kind;
    const header = o.kind === 'goal' && prev !== 'goal' ? t.goalsHeader : o.kind === 'stage' && prev !== 'stage' ? t.stagesHeader : undefined;
    linkItems.push({ id: o.id, label: o.label, header });
  });
  const offered = options.find((o) => o.id === form.link);
  // A starting link the menu does not offer is still what will be saved: shown as it is, not choosable.
  const kept = offered ? null : linkLabelOf(form.link, records);
  if (kept !== null) linkItems.splice(1, 0, { id: form.link, label: kept, disabled: true });
  const linkLabel = offered?.label ?? kept ?? t.noLink;

  const shownSpheres = openSpheres(spheres);
  const sphere = spheres.find((s) => s.id === form.sphereId);
  const sphereItems: MenuItem[] = [{ id: '', label: t.fromGoal }, ...shownSpheres.map((s) => ({ id: s.id, label: s.name, dot: sphereColour(s.colorKey) }))];

  return (
    <Group raised={menu !== null}>
      <Field
        coach="taskForm.link"
        label={<FieldLabel label={t.link} optional />}
        value={<span style={{ ...valueStyle, color: form.link === 'none' || (!offered && kept === null) ? TextColor.secondary : TextColor.primary }}>{linkLabel}</span>}
        open={menu === 'link'}
        onPress={() => onMenu(menu === 'link' ? null : 'link')}
        items={linkItems}
        chosen={form.link}
        onChoose={(id) => {
          onMenu(null);
          dispatch({ type: 'link', link: id, records });
        }}
        testId="link-field"
      />
      <Field
        coach="taskForm.sphere"
        label={<FieldLabel label={t.sphere} optional />}
        value={
          <span style={{ display: 'flex', alignItems: 'center', gap: 8, minWidth: 0 }}>
            {sphere ? <Dot colour={sphereColour(sphere.colorKey)} /> : null}
            <span style={{ ...valueStyle, color: sphere ? TextColor.primary : TextColor.secondary }}>{sphere ? sphere.name : t.fromGoal}</span>
          </span>
        }
        open={menu === 'sphere'}
        onPress={() => onMenu(menu === 'sphere' ? null : 'sphere')}
        items={sphereItems}
        chosen={sphere ? sphere.id : ''}
        onChoose={(id) => {
          onMenu(null);
          dispatch({ type: 'sphere', sphereId: id || null });
        }}
        testId="sphere-field"
      />
    </Group>
  );
}

const valueStyle = { fontSize: 15, lineHeight: '22px', whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' } as const;

function Field({
  coach,
  label,
  value,
  open,
  onPress,
  items,
  chosen,
  onChoose,
  testId,
}: {
  coach: string;
  label: ReactNode;
  value: ReactNode;
  open: boolean;
  onPress: () => void;
  items: readonly MenuItem[];
  chosen: string;
  onChoose: (id: string) => void;
  testId: string;
}) {
  return (
    <CoachView data-task-dropdown="" target={coach} data-testid={testId} style={{ position: 'relative' }}>
      <PressableScale
        aria-expanded={open}
        aria-haspopup="menu"
        onClick={onPress}
        scaleTo={0.98}
        style={{ width: '100%', display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12, minHeight: 44, padding: '6px 14px', boxSizing: 'border-box' }}
      >
        {label}
        <span style={{ display: 'flex', alignItems: 'center', gap: 8, minWidth: 0, maxWidth: '100%' }}>
          <span data-field-value="" style={{ display: 'flex', minWidth: 0 }}>
            {value}
          </span>
          <Icon name="expand_more" size={12} color={TextColor.muted} />
        </span>
      </PressableScale>
      {open ? (
        <DropdownLayer>
          <RevealView fromY={-4} fromScale={0.98} duration={120} role="menu" style={{ ...FloatSurface, position: 'absolute', top: 46, left: 8, right: 8, overflow: 'hidden', zIndex: 50 }}>
            <div style={{ maxHeight: 264, overflowY: 'auto', padding: 4 }}>
              {items.map((item) => (
                <Fragment key={item.id || 'none'}>
                  {item.header ? (
                    <div style={{ fontSize: 11, lineHeight: '14px', fontWeight: 600, textTransform: 'uppercase', color: TextColor.secondary, padding: '8px 12px 4px' }}>{item.header}</div>
                  ) : null}
                  <MenuOptionButton label={item.label} dot={item.dot} disabled={item.disabled} chosen={item.id === chosen} padX={12} onChoose={() => onChoose(item.id)} />
                </Fragment>
              ))}
            </div>
          </RevealView>
        </DropdownLayer>
      ) : null}
    </CoachView>
  );
}
