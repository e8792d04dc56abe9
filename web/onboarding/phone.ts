// The phone number as the onboarding keeps it (digits only) and shows it: (11) 98765-4321.
const MAX_DIGITS = 11;

export function phoneDigits(text: string): string {
  return text.replace(/\D/g, '').slice(0, MAX_DIGITS);
}

/** Ten or eleven digits after a two-digit area code whose digits are both 1 to 9. */
export function isValidPhone(digits: string): boolean {
  return /^[1-9]{2}\d{8,9}$/.test(digits);
}

export function formatPhoneDisplay(digits: string): string {
  if (digits.length <= 2) return digits;
  const area = digits.slice(0, 2);
  const rest = digits.slice(2);
  if (rest.length <= 4) return `(${area}) ${rest}`;
  const cut = rest.length > 8 ? 5 : 4;
  return `(${area}) ${rest.slice(0, cut)}-${rest.slice(cut)}`;
}
