/** Failures the sync engine and the key handling raise by class, so callers can tell them apart. */

class NamedError extends Error {
  constructor(message: string) {
    super(message);
    this.name = new.target.name;
  }
}

/** A base whose message defaults to the given text. */
const withDefault = (text: string) =>
  class extends NamedError {
    constructor(message = text) {
      super(message);
    }
  };

export class PassphraseRequiredError extends withDefault('a passphrase is required to unlock this account') {}
export class PassphraseDowngradeError extends withDefault('extra privacy was turned off or the cloud copy was reset elsewhere') {}
export class AdoptChoiceRequiredError extends withDefault("a decision is pending about this device's data") {}
export class PassphraseAlreadyOnError extends withDefault('extra privacy is already on - enter the passphrase to keep syncing') {}
export class ResetIncompleteError extends withDefault(
  'a cloud reset did not finish - retry "Reset cloud copy" before syncing',
) {}
export class StaleKeyError extends withDefault('this device was holding a rotated data key - recovering and retrying') {}
/** The signed-in account changed, or is about to, while a sync ran under it. */
export class SyncStoppedError extends withDefault('the signed-in account changed - the sync stopped') {}

export class MalformedPgHexError extends NamedError {
  constructor(hexChars: number) {
    super(`malformed postgres hex literal (${hexChars} chars)`);
  }
}

export class SyncLimitError extends NamedError {
  constructor(readonly code: string) {
    super(`cloud sync limit reached (${code})`);
  }
}

/** The text of any thrown value. */
export function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (error && typeof error === 'object' && 'message' in error) return String((error as { message: unknown }).message);
  return String(error);
}

/** A file that names itself a protected export but whose envelope cannot be read. */
export class InvalidExportFormatError extends withDefault('not a valid encrypted export') {}
