// A day column's header with three visible days: the short weekday without its full stop, first
// letter upper case, and the day of the month ("Seg 14").
const weekday = new Intl.DateTimeFormat('pt-BR', { weekday: 'short' });

export function dayHeaderText(day: Date): string {
  const name = weekday.format(day).replace('.', '');
  return `${name.charAt(0).toUpperCase()}${name.slice(1)} ${day.getDate()}`;
}
