// The screens' buttons: primary (accent) or secondary, optionally in the
// light danger style, with an optional leading icon. Mock-up buttons get no
// handler and do nothing when pressed.
import type { ComponentType } from 'preact';

export type ButtonKind = 'primary' | 'secondary' | 'danger';

export interface ActionButtonProps {
  readonly label: string;
  readonly kind?: ButtonKind;
  readonly icon?: ComponentType<{ size?: number }>;
  readonly onClick?: () => void;
}

const CLASSES: Readonly<Record<ButtonKind, string>> = {
  primary: 'primary-button',
  secondary: 'secondary-button',
  danger: 'secondary-button danger-button',
};

export function ActionButton({
  label,
  kind = 'secondary',
  icon: Icon,
  onClick,
}: ActionButtonProps) {
  return (
    <button type="button" class={CLASSES[kind]} onClick={onClick}>
      {Icon && <Icon size={15} />}
      {label}
    </button>
  );
}
