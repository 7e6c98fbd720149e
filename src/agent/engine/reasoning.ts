/** Reasoning spans some models write into their answers, and tool calls written as text. */

export function stripReasoning(text: string): string {
  let out = text.replace(/<think>[\s\S]*?<\/think>/g, '');
  const last = out.lastIndexOf('</think>');
  if (last >= 0) out = out.slice(last + '</think>'.length);
  return out.trim();
}

const MALFORMED = [
  /<unk>/i,
  /<\|[a-z_]+\|>/i,
  /<\/?(tools|tool_call|tool_calls|function_call|function_calls)>/i,
  /<(function|parameter)=/i,
];

export function isMalformed(text: string): boolean {
  return MALFORMED.some((re) => re.test(text));
}
