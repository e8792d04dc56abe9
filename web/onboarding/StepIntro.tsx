interface StepIntroProps {
  heading: string;
  text?: string;
}

/** A step's heading and the line under it. */
export function StepIntro({ heading, text }: StepIntroProps) {
  return (
    <div className="text-center">
      <h1 className="font-display text-[26px] leading-tight text-white">{heading}</h1>
      {text && <p className="mt-2 text-sm text-gray-400">{text}</p>}
    </div>
  );
}
