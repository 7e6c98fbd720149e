import { useEffect, useState } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { SegmentedPills } from '../../components/controls/Segmented';
import { Dialog } from '../../components/layers/Dialog';
import { plainButton } from '../../components/motion';
import { Spinner } from '../../components/settingsRows';
import { Border, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { CHAT_TEXTS } from './chatScreen.texts';
import { REPORT_LIMITS, REPORT_REASONS, submitAiReport, type ReportReason } from './report';

type Phase = 'form' | 'sending' | 'sent' | 'email';

export interface ReportDialogProps {
  visible: boolean;
  onClose: () => void;
  answer: string;
  prompt: string;
  model: string;
  appVersion: string;
}

/** Reports one answer; it starts afresh each time it opens and cannot be dismissed while sending. */
export function ReportDialog({ visible, onClose, answer, prompt, model, appVersion }: ReportDialogProps) {
  const texts = CHAT_TEXTS[useLocale()];
  const accent = useAccent();
  const [reason, setReason] = useState<ReportReason>('offensive');
  const [comment, setComment] = useState('');
  const [phase, setPhase] = useState<Phase>('form');

  useEffect(() => {
    if (!visible) return;
    setReason('offensive');
    setComment('');
    setPhase('form');
  }, [visible]);

  const sending = phase === 'sending';
  const close = () => {
    if (!sending) onClose();
  };
  const send = async () => {
    if (sending) return;
    setPhase('sending');
    setPhase(await submitAiReport({ reason, comment, prompt, answer, model, appVersion }));
  };

  const labels: Record<ReportReason, string> = { offensive: texts.offensive, harmful: texts.harmful, wrong: texts.wrong, other: texts.other };
  const button = { ...plainButton, ...Typography.bodyMed, height: 44, padding: '0 18px', borderRadius: 10, fontWeight: 600 } as const;

  return (
    <Dialog visible={visible} onDismiss={close} label={texts.reportLabel} maxWidth={480}>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
        <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.reportLabel}</h2>
        {phase === 'form' || phase === 'sending' ? (
          <>
            <p style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, margin: 0 }}>{texts.reportIntro}</p>
            <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
              <FieldLabel label={texts.whatWrong} />
              <SegmentedPills options={REPORT_REASONS.map((key) => ({ key, label: labels[key] }))} value={reason} onChange={(key) => !sending && setReason(key)} />
            </div>
            <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
              <FieldLabel label={texts.details} optional />
              <textarea
                aria-label={texts.details}
                value={comment}
                readOnly={sending}
                maxLength={REPORT_LIMITS.comment}
                placeholder={texts.detailsPlaceholder}
                onChange={(e) => setComment(e.target.value)}
                style={{ height: 96, borderRadius: 10, border: `0.5px solid ${Border.hairline}`, background: Surface.canvas, padding: 10, resize: 'none', ...Typography.body, color: TextColor.primary, boxSizing: 'border-box' }}
              />
            </div>
            <div style={{ display: 'flex', justifyContent: 'space-between' }}>
              <button type="button" disabled={sending} onClick={close} style={{ ...button, background: accent.tint, color: accent.primary, opacity: sending ? 0.5 : 1 }}>
                {texts.cancel}
              </button>
              <button
                type="button"
                disabled={sending}
                onClick={() => void send()}
                style={{ ...button, display: 'flex', alignItems: 'center', gap: 8, background: accent.primary, color: accent.onPrimary, opacity: sending ? 0.5 : 1 }}
              >
                {sending ? <Spinner colour={accent.onPrimary} /> : null}
                {sending ? texts.sending : texts.sendReport}
              </button>
            </div>
          </>
        ) : (
          <>
            <p role="status" aria-live="polite" style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>
              {phase === 'sent' ? texts.reportSent : texts.reportEmail}
            </p>
            <div style={{ display: 'flex', justifyContent: 'flex-end' }}>
              <button type="button" onClick={onClose} style={{ ...button, background: accent.primary, color: accent.onPrimary }}>
                {texts.close}
              </button>
            </div>
          </>
        )}
      </div>
    </Dialog>
  );
}
