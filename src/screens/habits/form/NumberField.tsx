import { Border, Fonts, TextColor } from '../../../components/tokens';
import { digitsOnly } from '../habitModel';

/** A short whole-number field: digits only, right-aligned figures over a hairline. */
export function NumberField({ value, onChange, label }: { value: string; onChange: (text: string) => void; label: string }) {
  return (
    <input
      type="text"
      inputMode="numeric"
      aria-label={label}
      value={value}
      onChange={(e) => onChange(digitsOnly(e.target.value))}
      style={{
        width: 72,
        height: 32,
        boxSizing: 'border-box',
        flexShrink: 0,
        border: 'none',
        borderBottom: `1px solid ${Border.hairline}`,
        background: 'transparent',
        padding: '0 2px',
        textAlign: 'right',
        fontFamily: Fonts.mono,
        fontSize: 15,
        lineHeight: '20px',
        fontWeight: 600,
        color: TextColor.primary,
      }}
    />
  );
}
