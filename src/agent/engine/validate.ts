/**
 * Checks a tool call's arguments against the tool's schema, keeping only the
 * members it names. Times come back as record stamps, so what the model sent
 * in any accepted form is stored in the one form records use.
 */
import { parseDayKey } from '../../lib/dayKeys';
import { recordStamp } from './time';
import type { ObjectSchema, PropSchema } from './types';

export type Validation = { ok: true; value: Record<string, unknown> } | { ok: false; error: string };

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

type Step = { ok: true; value: unknown } | { ok: false; error: string };

function members(
  value: Record<string, unknown>,
  properties: Record<string, PropSchema> | undefined,
  required: readonly string[] | undefined,
  prefix: string,
): Validation {
  for (const name of required ?? []) {
    if (!(name in value)) return { ok: false, error: `${prefix}${name} is required` };
  }
  const out: Record<string, unknown> = {};
  for (const [name, schema] of Object.entries(properties ?? {})) {
    if (!(name in value)) continue;
    const step = property(value[name], schema, `${prefix}${name}`);
    if (!step.ok) return step;
    out[name] = step.value;
  }
  return { ok: true, value: out };
}

function text(value: string, schema: PropSchema, path: string): Step {
  const length = [...value.trim()].length;
  if (schema.minLength !== undefined && length < schema.minLength) {
    return { ok: false, error: schema.minLength === 1 ? `${path} must not be blank` : `${path} must be at least ${schema.minLength} characters` };
  }
  if (schema.maxLength !== undefined && length > schema.maxLength) return { ok: false, error: `${path} must be at most ${schema.maxLength} characters` };
  if (schema.format === 'date') {
    return parseDayKey(value) ? { ok: true, value } : { ok: false, error: `${path} must be YYYY-MM-DD` };
  }
  if (schema.format === 'date-time') {
    const stamp = recordStamp(value);
    return stamp ? { ok: true, value: stamp } : { ok: false, error: `${path} must be an ISO date and time such as 2026-10-04T09:00` };
  }
  return { ok: true, value };
}

function property(value: unknown, schema: PropSchema, path: string): Step {
  switch (schema.type) {
    case 'string':
      if (typeof value !== 'string') return { ok: false, error: `${path} must be a string` };
      if (schema.enum && !schema.enum.includes(value)) {
        return { ok: false, error: `${path} must be one of: ${schema.enum.join(', ')}` };
      }
      return text(value, schema, path);
    case 'number':
    case 'integer':
      if (typeof value !== 'number' || Number.isNaN(value)) return { ok: false, error: `${path} must be a number` };
      if (schema.type === 'integer' && !Number.isSafeInteger(value)) return { ok: false, error: `${path} must be a whole number` };
      if (schema.minimum !== undefined && value < schema.minimum) return { ok: false, error: `${path} must be >= ${schema.minimum}` };
      if (schema.maximum !== undefined && value > schema.maximum) return { ok: false, error: `${path} must be <= ${schema.maximum}` };
      return { ok: true, value };
    case 'boolean':
      return typeof value === 'boolean' ? { ok: true, value } : { ok: false, error: `${path} must be a boolean` };
    case 'array': {
      if (!Array.isArray(value)) return { ok: false, error: `${path} must be an array` };
      if (schema.minItems !== undefined && value.length < schema.minItems) {
        return { ok: false, error: `${path} must hold at least ${schema.minItems} ${schema.minItems === 1 ? 'item' : 'items'}` };
      }
      const out: unknown[] = [];
      for (let i = 0; i < value.length; i++) {
        const step = schema.items ? property(value[i], schema.items, `${path}[${i}]`) : { ok: true as const, value: value[i] };
        if (!step.ok) return step;
        out.push(step.value);
      }
      return { ok: true, value: out };
    }
    case 'object':
      if (!isObject(value)) return { ok: false, error: `${path} must be an object` };
      return members(value, schema.properties, schema.required, `${path}.`);
  }
}

export function validate(schema: ObjectSchema, value: unknown): Validation {
  if (!isObject(value)) return { ok: false, error: 'arguments must be a JSON object' };
  return members(value, schema.properties, schema.required, '');
}
