// The planning records as the backend sends them, with the schemas the services validate
// answers against. Validated objects keep only the keys listed here.
import { z } from 'zod';
import { REFUSED, type QuicklyRead, type QuickReader, type QuickReaderOf } from './quickRead';

export type TaskStatus = 'ToDo' | 'InProgress' | 'Completed';
export type TaskType = 'standard' | 'quick';

export const taskStatusSchema = z.enum(['ToDo', 'InProgress', 'Completed']);

const isInstant = (text: unknown): text is string =>
  typeof text === 'string' && Number.isFinite(Date.parse(text));

/**
 * A text that reads as an instant: the views compute with it, and "nope" would break them. A type
 * of its own rather than a refinement: a heavy week has thousands of instants, and a refinement
 * wraps each check in a context of its own, which took half the time of reading a task.
 */
class InstantText extends z.ZodType<string, z.ZodTypeDef, string> implements QuicklyRead {
  quickReader(): QuickReader {
    return (value) => (isInstant(value) ? value : REFUSED);
  }

  _parse(input: z.ParseInput): z.ParseReturnType<string> {
    const text: unknown = input.data;
    if (isInstant(text)) return z.OK(text);
    const context = this._getOrReturnCtx(input);
    z.addIssueToContext(
      context,
      typeof text === 'string'
        ? { code: z.ZodIssueCode.custom, message: 'not an instant' }
        : {
            code: z.ZodIssueCode.invalid_type,
            expected: z.ZodParsedType.string,
            received: context.parsedType,
          },
    );
    return z.INVALID;
  }
}
const instantText = new InstantText({});

interface OrNullDef<Schema extends z.ZodTypeAny> extends z.ZodTypeDef {
  inner: Schema;
}

/**
 * A value that may be null or left out, read as null when left out. A type of its own rather
 * than a default over a nullable: a task has five such fields, and the two wrappers each took a
 * context of their own for every one of them.
 */
class OrNull<Schema extends z.ZodTypeAny>
  extends z.ZodType<z.output<Schema> | null, OrNullDef<Schema>, z.input<Schema> | null | undefined>
  implements QuicklyRead
{
  quickReader(readerOf: QuickReaderOf): QuickReader | null {
    const inner = readerOf(this._def.inner);
    return inner && ((value) => (value === null || value === undefined ? null : inner(value)));
  }

  _parse(input: z.ParseInput): z.ParseReturnType<z.output<Schema> | null> {
    if (input.data === null || input.data === undefined) return z.OK(null);
    return this._def.inner._parse(input) as z.ParseReturnType<z.output<Schema>>;
  }
}
const orNull = <Schema extends z.ZodTypeAny>(inner: Schema) => new OrNull({ inner });

/** A task's own time block (the schedule without its task fields). */
export interface TaskSchedule {
  id: string;
  startDate: string;
  endDate: string;
  categoryId: string | null;
  createdAt: string;
  updatedAt: string;
}

/** As GET /tasks/schedules sends them (checked record by record); built the same way on the page. */
export interface Task {
  id: string;
  userId: string;
  title: string;
  group: string;
  categoryId: string | null;
  category?: { color?: string | null } | null;
  type: TaskType;
  estimate: number | null;
  status: TaskStatus;
  comment: string | null;
  conclusionDate: string | null;
  createdAt: string;
  updatedAt: string;
  schedule: TaskSchedule | null;
}

const taskScheduleSchema = z.object({
  id: z.string(),
  startDate: instantText,
  endDate: instantText,
  categoryId: orNull(z.string()),
  createdAt: z.string(),
  updatedAt: z.string(),
});

export const taskSchema = z.object({
  id: z.string(),
  userId: z.string(),
  title: z.string(),
  group: z.string(),
  categoryId: orNull(z.string()),
  category: z.object({ color: z.string().nullish() }).passthrough().nullish(),
  type: z.enum(['standard', 'quick']),
  estimate: orNull(z.number()),
  status: taskStatusSchema,
  comment: orNull(z.string()),
  conclusionDate: orNull(z.string()),
  createdAt: z.string(),
  updatedAt: z.string(),
  schedule: taskScheduleSchema.nullable(),
}) satisfies z.ZodType<Task, z.ZodTypeDef, unknown>;

export const scheduleSchema = z.object({
  id: z.string(),
  userId: z.string(),
  taskId: z.string().nullable(),
  title: z.string().nullable(),
  type: z.string().nullable(),
  categoryId: z.string().nullable().optional(),
  category: z
    .object({ id: z.string(), name: z.string(), color: z.string().nullable().optional() })
    .nullable()
    .optional(),
  isCanceled: z.boolean().optional().default(false),
  startDate: instantText,
  endDate: instantText,
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type Schedule = z.infer<typeof scheduleSchema>;

export const categorySchema = z.object({
  id: z.string().uuid(),
  userId: z.string().uuid(),
  name: z.string(),
  color: z.string().nullable().optional(),
  isDefault: z.boolean().optional().default(false),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type Category = z.infer<typeof categorySchema>;

export interface TaskCreateItem {
  title: string;
  group: string;
  type: TaskType;
  estimate: number | null;
  status: 'ToDo';
}

// Google's events come from third parties: anything may be in them.
export const googleEventSchema = z.object({
  id: z.string(),
  title: z
    .string()
    .nullish()
    .transform((text) => text ?? ''),
  startDate: instantText,
  endDate: instantText,
});
export type GoogleEvent = z.infer<typeof googleEventSchema>;

export const googleCalendarSchema = z.object({
  id: z.string(),
  name: z.string(),
  description: z
    .string()
    .nullish()
    .transform((text) => text ?? undefined),
  primary: z.boolean().optional().default(false),
  isSelected: z.boolean().optional().default(false),
});
export type GoogleCalendar = z.infer<typeof googleCalendarSchema>;
