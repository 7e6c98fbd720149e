/** The editor that creates a day template from rows of named blocks. */
import { useState } from 'react';
import { Dialog } from '../../components/layers/Dialog';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Segmented } from '../../components/controls/Segmented';
import { Border, Radius, TextColor } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';
import type { BlockType, RoutineBlock } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { usableTemplateBlocks, type TemplateRow } from './blockForms';
import { ButtonRow, DialogButton, dialogTitle, TextInputField, TimeField, TimeRow } from './formParts';
import { PANEL_TEXTS } from './panel.texts';

interface Props {
  open: boolean;
  locale: Locale;
  onClose: () => void;
  onSave: (title: string, blocks: Omit<RoutineBlock, 'id'>[]) => void;
}

export function RoutineModal(props: Props) {
  return (
    <Dialog visible={props.open} onDismiss={props.onClose} sheet maxWidth={460} maxHeight="85vh">
      {props.open ? <RoutineForm {...props} /> : null}
    </Dialog>
  );
}

function RoutineForm({ locale, onClose, onSave }: Props) {
  const t = PANEL_TEXTS[locale];
  const accent = useAccent();
  const [name, setName] = useState('');
  const [rows, setRows] = useState<TemplateRow[]>(() => [{ id: 'b0', title: t.work, type: 'free', start: '09:00', end: '18:00' }]);
  const usable = usableTemplateBlocks(rows);
  const canCreate = name.trim() !== '' && usable.length > 0;
  const patch = (id: string, change: Partial<TemplateRow>) => setRows((list) => list.map((r) => (r.id === id ? { ...r, ...change } : r)));

  return (
    <div style={{ overflowY: 'auto', padding: 20, display: 'flex', flexDirection: 'column', gap: 16 }}>
      <h2 style={dialogTitle}>{t.editorTitle}</h2>
      <TextInputField label={t.name} required value={name} onChange={setName} placeholder={t.namePlaceholder} testId="template-name" />
      <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        {rows.map((row) => (
          <div key={row.id} data-testid="template-row" style={{ border: `1px solid ${Border.hover}`, borderRadius: Radius.card, padding: 12, display: 'flex', flexDirection: 'column', gap: 8 }}>
            <div style={{ display: 'flex', alignItems: 'flex-end', gap: 8 }}>
              <TextInputField label={t.block} optional value={row.title} onChange={(title) => patch(row.id, { title })} placeholder={t.blockPlaceholder} />
              {rows.length > 1 ? (
                <button type="button" aria-label={t.removeBlock} title={t.removeBlock} onClick={() => setRows((list) => list.filter((r) => r.id !== row.id))} style={{ ...plainButton, height: 40, padding: 4 }}>
                  <Icon name="close" size={12} color={TextColor.muted} />
                </button>
              ) : null}
            </div>
            <TimeRow>
              <TimeField label={t.from} optional value={row.start} onChange={(start) => patch(row.id, { start })} placeholder="hh:mm" />
              <TimeField label={t.to} optional value={row.end} onChange={(end) => patch(row.id, { end })} placeholder="hh:mm" />
            </TimeRow>
            <Segmented<BlockType>
              items={[
                { id: 'free', label: t.busy },
                { id: 'rest', label: t.rest },
              ]}
              value={row.type}
              onChange={(type) => patch(row.id, { type })}
            />
          </div>
        ))}
      </div>
      <button
        type="button"
        onClick={() => setRows((list) => [...list, { id: `b${list.length}-${Date.now()}`, title: '', type: 'rest', start: '19:00', end: '23:00' }])}
        style={{ ...plainButton, alignSelf: 'flex-start', minHeight: 36, padding: '0 8px', color: accent.primary, fontSize: 15, fontWeight: 600 }}
      >
        {t.addRow}
      </button>
      <ButtonRow>
        <DialogButton label={t.cancel} onPress={onClose} />
        <DialogButton label={t.create} tone="accent" testId="template-create" disabled={!canCreate} onPress={() => onSave(name.trim(), usable)} />
      </ButtonRow>
    </div>
  );
}
