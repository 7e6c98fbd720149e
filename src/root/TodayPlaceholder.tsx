import { TextColor, Typography } from '../components/tokens';
import { useAppStore } from '../store/appStore';
import { TODAY_TEXTS } from './today.texts';

/** Stands in for the today screen until it lands. */
export function TodayPlaceholder() {
  const locale = useAppStore((s) => s.locale);
  return <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 24 }}>{TODAY_TEXTS[locale].title}</h1>;
}
