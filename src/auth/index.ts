export { configureBackend, backendSettings, isSyncConfigured, type BackendSettings } from './settings';
export { getSupabase, createRecoveryClient } from './client';
export { sessionStorageAdapter, createSessionStorage, type StateStore } from './sessionStorage';
export {
  useAuthStore,
  restoreIfConfigured,
  subscribeAuth,
  toAuthUser,
  type AuthUser,
  type AuthStatus,
} from './authStore';
export {
  verifyPassword,
  verifyIdentity,
  sendReauthCode,
  isPasswordless,
  deleteAccount,
  finishAccountDeletion,
  classifyDeleteError,
  type IdentityProof,
} from './identity';
export {
  PasswordResetError,
  WrongPasswordError,
  WrongCodeError,
  DeleteRpcError,
  CaptchaError,
  toResetError,
  type PasswordResetErrorKind,
} from './errors';
export {
  MIN_PASSWORD_LENGTH,
  RESEND_COOLDOWN_SECONDS,
  checkNewPassword,
  normalizeResetCode,
  isPlausibleResetCode,
  resolveReturnTo,
} from './passwords';
export {
  isPlausibleEmail,
  emailDomain,
  isDisposableDomain,
  asciiDomain,
  canReceiveMail,
  checkSignupEmail,
} from './emailCheck';
export { provideCaptcha, getCaptchaToken, createTokenSlot, type TokenSlot } from './captcha';
export { runLoopbackAuth, parseLoopbackCallback, bridgeLoopbackHost, type LoopbackHost } from './loopback';
export { setAccountHooks, type AccountHooks } from './hooks';
