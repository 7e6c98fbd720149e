/**
 * A test page for browser scenarios of shared components that no screen
 * uses yet: a confirmed delete with an undo toast, date fields, the
 * deadline choice of a form, a bottom sheet, a help hint, two kinds of
 * picker, a picker inside a dialog, and a record route that falls back to
 * the not-found screen. "?scale=1.25" sets the interface scale.
 * Built only by the scenarios.
 */
import { useLayoutEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { Link, RouterProvider, createBrowserRouter, useParams } from 'react-router';
import { BottomSheet } from '../../../src/components/layers/BottomSheet';
import { FieldLabel } from '../../../src/components/controls/FieldLabel';
import { OptionPicker } from '../../../src/components/controls/OptionPicker';
import { SpherePicker } from '../../../src/components/controls/SpherePicker';
import { NotFound } from '../../../src/components/EmptyState';
import { Dialog } from '../../../src/components/layers/Dialog';
import { useUiScaleVariable } from '../../../src/components/layers/ZoomBox';
import { useAppStore } from '../../../src/store/appStore';
import { Toast, useToast } from '../../../src/components/Toast';
import { DateField, DeadlineField } from '../../../src/components/dateField/DateField';
import { isPlainDate } from '../../../src/components/dateField/entry';

function DeleteFlow() {
  const [notes, setNotes] = useState(['Milk']);
  const [asking, setAsking] = useState(false);
  const { toast, showToast } = useToast();
  const remove = () => {
    setAsking(false);
    const before = notes;
    setNotes([]);
    showToast('Note deleted', () => setNotes(before));
  };
  return (
    <section>
      <ul data-testid="notes">
        {notes.map((n) => (
          <li key={n}>{n}</li>
        ))}
      </ul>
      <button type="button" onClick={() => setAsking(true)}>
        Delete note
      </button>
      <Dialog visible={asking} onDismiss={() => setAsking(false)} label="Delete this note?">
        <p>Delete this note?</p>
        <button type="button" onClick={() => setAsking(false)}>
          Cancel
        </button>
        <button type="button" onClick={remove}>
          Confirm delete
        </button>
      </Dialog>
      <Toast toast={toast} />
    </section>
  );
}

function Field({ id, includeTime, initial = '' }: { id: string; includeTime?: boolean; initial?: string }) {
  const [value, setValue] = useState(initial);
  return (
    <section data-testid={id}>
      <DateField value={value} onChangeText={setValue} includeTime={includeTime} />
      <output data-testid={`${id}-value`}>{value}</output>
    </section>
  );
}

function DeadlineForm() {
  const [dated, setDated] = useState(false);
  const [value, setValue] = useState('');
  const invalid = dated && !isPlainDate(value);
  return (
    <section data-testid="deadline">
      <DeadlineField dated={dated} onDatedChange={setDated} value={value} onChangeText={setValue} invalid={invalid} />
      <button type="button" disabled={invalid}>
        Save goal
      </button>
      <output data-testid="deadline-value">{value}</output>
    </section>
  );
}

function SheetFlow() {
  const [open, setOpen] = useState(false);
  return (
    <section>
      <button type="button" onClick={() => setOpen(true)}>
        Open sheet
      </button>
      <BottomSheet open={open} onClose={() => setOpen(false)} title="Move block">
        <button type="button">Earlier</button>
        <button type="button">Later</button>
      </BottomSheet>
    </section>
  );
}

const SIZES = [
  { id: 's', label: 'Small' },
  { id: 'm', label: 'Medium' },
  { id: 'l', label: 'Large' },
] as const;
type Size = (typeof SIZES)[number]['id'];

/** An option picker that lists what it reported: changes and open states. */
function SizePicker({ id, initial }: { id: string; initial: string }) {
  const [value, setValue] = useState(initial as Size);
  const [log, setLog] = useState<string[]>([]);
  return (
    <section data-testid={id}>
      <OptionPicker
        label={id}
        value={value}
        options={SIZES}
        onChange={(v) => {
          setValue(v);
          setLog((l) => [...l, `change:${v}`]);
        }}
        onOpenChange={(o) => setLog((l) => [...l, o ? 'open' : 'closed'])}
      />
      <output data-testid={`${id}-log`}>{log.join(' ')}</output>
    </section>
  );
}

const SPHERES = [
  { id: 'sp1', name: 'Career', colorKey: 'career' },
  { id: 'sp2', name: 'Health', colorKey: 'health' },
];

function SphereField() {
  const [open, setOpen] = useState(false);
  const [selected, setSelected] = useState('sp1');
  const [picks, setPicks] = useState<string[]>([]);
  return (
    <section data-testid="sphere">
      <SpherePicker
        label="Sphere"
        spheres={SPHERES}
        selectedId={selected}
        open={open}
        onOpenChange={setOpen}
        onSelect={(id) => {
          setSelected(id);
          setPicks((p) => [...p, id]);
        }}
      />
      <output data-testid="sphere-log">{picks.join(' ')}</output>
    </section>
  );
}

/** A dialog whose form holds a picker: one Escape must close only the picker. */
function PickerInDialog() {
  const [open, setOpen] = useState(false);
  return (
    <section>
      <button type="button" onClick={() => setOpen(true)}>
        Edit size
      </button>
      <Dialog visible={open} onDismiss={() => setOpen(false)} label="Edit size">
        <SizePicker id="dialog-size" initial="s" />
      </Dialog>
    </section>
  );
}

/** The interface scale from the page's query, set the way the settings set it: in the store. */
function ScaleFromQuery() {
  useLayoutEffect(() => {
    const scale = Number(new URLSearchParams(location.search).get('scale') ?? '1');
    useAppStore.setState((s) => ({ settings: { ...s.settings, uiScale: scale } }));
  }, []);
  useUiScaleVariable();
  return null;
}

function Components() {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 24, padding: 24, width: 400 }}>
      <ScaleFromQuery />
      <DeleteFlow />
      <PickerInDialog />
      <Field id="when" includeTime />
      <Field id="day" />
      <Field id="preset" includeTime initial="05.01.2026 09:30" />
      <DeadlineForm />
      <SheetFlow />
      <FieldLabel label="Difficulty" help="difficulty" />
      <div style={{ display: 'flex', gap: 24, width: 800, alignItems: 'flex-start' }}>
        <SizePicker id="unmatched" initial="none" />
        <SizePicker id="size" initial="m" />
        <div style={{ width: 260 }}>
          <SphereField />
        </div>
      </div>
    </div>
  );
}

const NOTES: Record<string, string> = { n1: 'Milk' };

function NoteList() {
  return (
    <ul data-testid="note-list">
      {Object.keys(NOTES).map((id) => (
        <li key={id}>
          <Link to={`/notes/${id}`}>{NOTES[id]}</Link>
        </li>
      ))}
      <li>
        <Link to="/notes/gone">Deleted note</Link>
      </li>
    </ul>
  );
}

function NoteScreen() {
  const { id = '' } = useParams();
  const text = NOTES[id];
  return text === undefined ? <NotFound title="Note not found" fallback="/notes" /> : <h1>{text}</h1>;
}

const router = createBrowserRouter([
  { path: '/', element: <Components /> },
  { path: '/notes', element: <NoteList /> },
  { path: '/notes/:id', element: <NoteScreen /> },
]);

createRoot(document.getElementById('root')!).render(<RouterProvider router={router} />);
