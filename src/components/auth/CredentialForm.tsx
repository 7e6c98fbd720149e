/** A real form around credential fields, so the platform's password manager sees a submission. */
import { forwardRef, useImperativeHandle, useRef, type ReactNode } from 'react';
import { authFormStyles } from './formStyles';

export interface CredentialFormHandle {
  submit(): void;
}

export const CredentialForm = forwardRef<CredentialFormHandle, { onSubmit: () => void; children?: ReactNode; label?: string }>(
  function CredentialForm({ onSubmit, children, label }, ref) {
    const form = useRef<HTMLFormElement>(null);
    useImperativeHandle(ref, () => ({
      submit() {
        const element = form.current;
        if (!element) return;
        if (typeof element.requestSubmit === 'function') element.requestSubmit();
        else element.dispatchEvent(new Event('submit', { cancelable: true, bubbles: true }));
      },
    }));
    return (
      <form
        ref={form}
        role="form"
        aria-label={label}
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          onSubmit();
        }}
        style={authFormStyles.form}
      >
        {children}
      </form>
    );
  },
);
