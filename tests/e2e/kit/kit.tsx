/**
 * A test page for browser scenarios of shared components that no screen
 * uses yet: a confirmed delete with an undo toast, date fields and the
 * deadline choice of a form. Built only by the scenarios.
 */
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { Dialog } from '../../../src/components/layers/Dialog';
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

createRoot(document.getElementById('root')!).render(
  <div style={{ display: 'flex', flexDirection: 'column', gap: 24, padding: 24, width: 400 }}>
    <DeleteFlow />
    <Field id="when" includeTime />
    <Field id="day" />
    <Field id="preset" includeTime initial="05.01.2026 09:30" />
    <DeadlineForm />
  </div>,
);
