/**
 * Emits the captcha page that the hosted web application serves for the
 * window's captcha frame, with the captcha script's address of this build.
 */
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Plugin } from 'vite';

export function captchaScriptUrl(root: string): string {
  const file = process.env.VELMARIND_BUILD_SETTINGS ?? resolve(root, 'build-settings.json');
  const value = (JSON.parse(readFileSync(file, 'utf8')) as { captchaScriptUrl?: unknown }).captchaScriptUrl;
  // A build without a captcha script gets a page that reports an error at once.
  if (value === undefined) return '';
  if (typeof value !== 'string' || !/^https?:\/\/[^\s"'<>\\]+$/.test(value)) {
    throw new Error('build settings: "captchaScriptUrl" must be an http or https address');
  }
  return value;
}

export function renderCaptchaPage(template: string, scriptUrl: string): string {
  // JSON text of a plain address is also a valid script string literal.
  return template.replace('__CAPTCHA_SCRIPT_URL__', JSON.stringify(scriptUrl));
}

export function captchaPage(root: string): Plugin {
  return {
    name: 'velmarind-captcha-page',
    apply: 'build',
    generateBundle() {
      const template = readFileSync(resolve(root, 'src/captcha-page/captcha.html'), 'utf8');
      this.emitFile({ type: 'asset', fileName: 'captcha.html', source: renderCaptchaPage(template, captchaScriptUrl(root)) });
    },
  };
}
