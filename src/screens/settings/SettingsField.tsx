/** The text field of settings rows: 32 high, a hairline underline, 15 on 20. */
import type { InputHTMLAttributes } from 'react';
import { Border, TextColor } from '../../components/tokens';

export function SettingsField({ width, center, style, ...rest }: InputHTMLAttributes<HTMLInputElement> & { width: number; center?: boolean }) {
  return (
    <input
      {...rest}
      style={{
        width,
        height: 32,
        padding: '0 4px',
        boxSizing: 'border-box',
        border: 'none',
        borderBottom: `1px solid ${Border.hover}`,
        background: 'transparent',
        color: TextColor.primary,
        fontSize: 15,
        lineHeight: '20px',
        fontFamily: 'inherit',
        textAlign: center ? 'center' : 'right',
        outline: 'none',
        ...style,
      }}
    />
  );
}
